/*
 * Keeps one forget function per view interface, added when that interface's lists are first used,
 * so that forgetAll can empty lists whose types it cannot name.
 */
#include "ViewRegistry.h"

#include "platform/Logging.h"

#include <vector>

namespace Views {

namespace {

int refused = 0;

// Made on first use and never destroyed, so it is there during static initialisation and at
// program exit.
std::vector<detail::Forget> &forgets()
{
    static auto *const all = new std::vector<detail::Forget>;
    return *all;
}

} // namespace

namespace detail {

void addForget(Forget forget)
{
    forgets().push_back(forget);
}

void refuse(const char *viewType)
{
    ++refused;
    qCCritical(lcViews) << "A second registration of" << viewType
                        << "was refused: the view has one owner, which stays registered";
}

} // namespace detail

void forgetAll()
{
    for (detail::Forget forget : forgets())
        forget();
}

int refusedRegistrations()
{
    return refused;
}

} // namespace Views
