/*
 * Sets and reads the process's nice value through setpriority and getpriority.
 */
#include "platform/desktop/process_priority.h"

#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <sys/resource.h>

namespace {
Q_LOGGING_CATEGORY(lcPriority, "ondarix.priority")
}

TPriorityResult SetProcessPriorityAboveNormal(bool aboveNormal)
{
    const int nice = aboveNormal ? kAboveNormalNice : kNormalNice;
    if (::setpriority(PRIO_PROCESS, 0, nice) == 0) return TPriorityResult::Set;
    const int error = errno;
    // A refusal for lack of privilege is expected and is not logged.
    if (error == EACCES || error == EPERM) return TPriorityResult::Refused;
    qCWarning(lcPriority) << "setpriority" << nice << "failed:" << std::strerror(error);
    return TPriorityResult::Failed;
}

int ProcessNiceValue()
{
    // -1 is a valid nice value, so errno is cleared first to let a caller tell it from a failure.
    errno = 0;
    return ::getpriority(PRIO_PROCESS, 0);
}
