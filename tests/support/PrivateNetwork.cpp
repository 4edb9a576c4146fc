/*
 * Moves the process into a fresh network namespace, directly when it has the privilege and through
 * a new user namespace otherwise. It then brings the namespace's loopback interface up by reading
 * its flags and setting them again, through ioctl on a socket made for that purpose.
 */
#include "tests/support/PrivateNetwork.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace pelk::test {
namespace {

// Without root, a user namespace of our own grants the right to make the network namespace.
bool unshareAsUser() {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    // Both namespaces are created in one call, so the new network namespace belongs to the new
    // user namespace.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
    // setgroups must be denied before an unprivileged process may write gid_map. Each map gives
    // one id the same value inside and outside the namespace.
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << uid << ' ' << uid << " 1";
    std::ofstream("/proc/self/gid_map") << gid << ' ' << gid << " 1";
    return true;
}

}  // namespace

std::string enterPrivateNetwork() {
    // The errno reported comes from the last unshare that failed.
    if (unshare(CLONE_NEWNET) != 0 && !unshareAsUser()) {
        return std::string("no network namespace: ") + std::strerror(errno);
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::string("socket: ") + std::strerror(errno);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    std::string why;
    if (ioctl(fd, SIOCGIFFLAGS, &request) != 0) {
        why = std::string("lo flags: ") + std::strerror(errno);
    } else {
        // Adds IFF_UP to the flags just read and keeps the others.
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
        if (ioctl(fd, SIOCSIFFLAGS, &request) != 0) why = std::string("lo up: ") + std::strerror(errno);
    }
    // The socket is closed on both paths, and an empty `why` means the loopback came up.
    close(fd);
    return why;
}

}  // namespace pelk::test
