#include "ViewRegistry.h"

#include "platform/Logging.h"

namespace Views {

namespace {

int refused = 0;

} // namespace

namespace detail {

void refuse(const char *viewType)
{
    ++refused;
    qCCritical(lcViews) << "A second registration of" << viewType
                        << "was refused: the view has one owner, which stays registered";
}

} // namespace detail

int refusedRegistrations()
{
    return refused;
}

} // namespace Views
