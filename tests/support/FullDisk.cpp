/*
 * Runs a test's step in a forked child whose folder is a full tmpfs, and brings its text back
 * through a pipe. The parent makes the folder and reads the pipe to its end, while the child
 * enters its own namespaces, mounts, fills the disk and calls the step. Only the returned text
 * crosses over: whatever else the step changes in memory is lost with the child. Outside Linux
 * there is no value.
 */
#include "support/FullDisk.h"

#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace TestSupport {

#ifdef Q_OS_LINUX

namespace {

bool writeText(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    // The kernel takes an id map only as one whole write, so a short write is a failure, not
    // something to continue.
    const bool ok = ::write(fd, text.constData(), text.size()) == text.size();
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked: of 10 bytes with 4 taken, the next call starts
        // at 4 and asks for 6.
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// In the child: a namespace of its own, the tiny file system over the
// folder, "old", then a file that takes every byte left.
bool makeFullDisk(const QByteArray &folder, const QByteArray &old)
{
    // Read before unshare, since in the new user namespace the ids are unmapped until the maps are
    // written.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // Without root, gid_map can be written only after setgroups is denied.
    writeText("/proc/self/setgroups", "deny");
    // For user 1000 the map is "0 1000 1": id 0 inside is 1000 outside, for one id.
    if (!writeText("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
        || !writeText("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
        return false;
    // Makes every mount private, so that the tmpfs does not spread to other mount namespaces.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    if (::mount("rodev-full", folder.constData(), "tmpfs", 0, "size=64k,mode=0777") != 0)
        return false;
    const int oldFile = ::open((folder + "/old").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (oldFile < 0 || !writeAll(oldFile, old) || ::fsync(oldFile) != 0)
        return false;
    ::close(oldFile);
    const int fill = ::open((folder + "/filler").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fill < 0)
        return false;
    const QByteArray block(4096, 'f');
    while (::write(fill, block.constData(), block.size()) > 0) {
    }
    // Taken at once, because the one-byte writes below set errno again.
    const bool full = errno == ENOSPC;
    // Any last bytes of a page.
    while (::write(fill, block.constData(), 1) > 0) {
    }
    ::close(fill);
    return full;
}

} // namespace

std::optional<QString> onFullDisk(const QByteArray &old, const std::function<QString(const QString &folder)> &step)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return std::nullopt;
    const QByteArray folder = dir.path().toLocal8Bit();
    int ends[2];
    if (::pipe(ends) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(ends[0]);
        // '-' no full disk here; '+' and the step's result.
        QByteArray answer = "-";
        if (makeFullDisk(folder, old))
            answer = "+" + step(QString::fromLocal8Bit(folder)).toUtf8();
        // The parent sees the end of the pipe only when the child's end closes, which _exit does.
        // _exit also skips destructors, so the child's copy of `dir` does not remove the folder.
        writeAll(ends[1], answer);
        ::_exit(0);
    }
    ::close(ends[1]);
    QByteArray answer;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
        if (n > 0)
            answer.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // An empty answer, from a child that died early, counts as no disk; "+" alone is an empty
    // result.
    if (!answer.startsWith('+'))
        return std::nullopt;
    return QString::fromUtf8(answer.mid(1));
}

#else

std::optional<QString> onFullDisk(const QByteArray &, const std::function<QString(const QString &)> &)
{
    return std::nullopt;
}

#endif

} // namespace TestSupport
