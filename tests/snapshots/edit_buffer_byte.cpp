// Reads what the synth simulator received (one message a line, in hex as it
// logs them) and prints, for every program edit-buffer dump among them, the
// byte at OFFSET of the program it carries, in decimal, one line each.
//
//   snapshot_edit_byte OFFSET < received

#include "core/Rodev_program.h"
#include "core/ZAD_Zip.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const int offset = std::atoi(argv[1]);
    if (offset < 0 || offset >= Rodev_program::Size)
        return 2;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QByteArray message = QByteArray::fromHex(QByteArray::fromStdString(line).replace(' ', ""));
        if (message.size() != 444 || !message.startsWith(QByteArray::fromHex("f0012603")))
            continue;
        const QByteArray program = ZAD_Zip::UnPackData(message.mid(4, 439));
        if (program.size() == Rodev_program::Size)
            std::printf("%d\n", static_cast<unsigned char>(program.at(offset)));
    }
    return 0;
}
