// The OSC listener the workbench starts for `osc start`: receives UDP datagrams on the
// loopback address only, at the port given as its one argument, and prints every message
// as one flushed line of text.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "osc_lines.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PORT\n", argv[0]);
        return 2;
    }
    const long port = std::strtol(argv[1], nullptr, 10);
    if (port < 1 || port > 65535) {
        std::fprintf(stderr, "%s: bad port `%s'\n", argv[0], argv[1]);
        return 2;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        std::perror("socket");
        return 1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons((uint16_t)port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, (sockaddr*)&address, sizeof address) != 0) {
        std::perror("bind");
        return 1;
    }
    std::signal(SIGPIPE, SIG_DFL);
    static unsigned char buffer[65536];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n < 0) continue;
        const std::string lines = osc_packet_lines(buffer, (size_t)n);
        if (lines.empty()) continue;
        if (std::fputs(lines.c_str(), stdout) < 0 || std::fflush(stdout) != 0) return 0;
    }
}
