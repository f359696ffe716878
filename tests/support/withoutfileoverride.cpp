/*
 * On Linux, takes root's permission-overriding capabilities out of the effective set with
 * capget/capset, and puts them back in the destructor. On other systems permissions are taken to
 * bind already.
 */
#include "withoutfileoverride.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
// All three capability numbers are below 32, so their bits sit in the first of the two data words.
constexpr unsigned kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool setOverrides(bool on)
{
    // Version 3 of the header uses two 32-bit data words, hence the array of two; pid 0 means the
    // calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    if (on)
        data[0].effective |= kOverrides & data[0].permitted;
    else
        data[0].effective &= ~kOverrides;
    return syscall(SYS_capset, &header, data) == 0;
}
} // namespace

WithoutFileOverride::WithoutFileOverride()
{
    // A process that is not root meets permissions anyway.
    if (geteuid() != 0) {
        bound = true;
        return;
    }
    // Permissions bind only when the drop succeeded, and only then does the destructor restore the
    // capabilities.
    dropped = setOverrides(false);
    bound = dropped;
}

WithoutFileOverride::~WithoutFileOverride()
{
    if (dropped)
        setOverrides(true);
}
#else
// Windows and the others: no root that ignores permissions in the way tests meet.
WithoutFileOverride::WithoutFileOverride() : bound(true) {}
WithoutFileOverride::~WithoutFileOverride() = default;
#endif
