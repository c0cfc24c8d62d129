// Storage: the acquisition-host file of the configuration directory.
#include "app/Storage.h"

#include <sys/stat.h>

void SystemStorage::load(BhAbstractAcquireHosts& hosts, BtExceptionHandler&) { hosts.load(); }

bool SystemStorage::exists() {
    struct stat info;
    return ::lstat(BhAcquireHostsFilePath().cStr(), &info) == 0;
}
