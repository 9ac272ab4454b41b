/*
 * Opens a listening loopback socket, publishes its address once every step has succeeded, and
 * closes it with the object.
 */
#include "tests/support/SilentServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

SilentServer::SilentServer() : fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // The port stays 0, so bind picks a free one, which getsockname writes back here.
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof where;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        listen(fd, 8) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length) != 0)
        return;
    address = "127.0.0.1:" + std::to_string(ntohs(where.sin_port));
}

SilentServer::~SilentServer() {
    if (fd >= 0)
        close(fd);
}
