/* The floor for the hook's cost: a minimal C sender that reads its standard input, connects
 * to $HOME/.nimbrel/agents.sock and writes one fixed line. Nothing it could skip. */
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(void) {
    char buf[8192];
    while (read(0, buf, sizeof buf) > 0) {
    }
    const char* home = getenv("HOME");
    struct sockaddr_un addr;
    memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    strncpy(addr.sun_path, home ? home : "", sizeof addr.sun_path - 32);
    strcat(addr.sun_path, "/.nimbrel/agents.sock");
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || connect(fd, (struct sockaddr*)&addr, sizeof addr) != 0)
        return 0;
    static const char line[] =
        "{\"sessionId\":\"s\",\"agentKind\":\"claude\",\"eventName\":\"PreToolUse\","
        "\"timestamp\":1}\n";
    (void)!write(fd, line, sizeof line - 1);
    close(fd);
    return 0;
}
