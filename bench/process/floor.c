/* The least that any program doing this job must do: put the console report
 * on standard output and the report file on disk, one write each, and exit.
 * The bytes are those of the program's own run (report_bytes.h, made by
 * measure.py). */
#include <fcntl.h>
#include <unistd.h>

#include "report_bytes.h"

int main(void) {
    int ok = write(1, console_bytes, sizeof console_bytes) == (ssize_t)sizeof console_bytes;
    int fd = open("HIDROVERILERI.TXT", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ok = ok && fd >= 0 && write(fd, report_bytes, sizeof report_bytes) == (ssize_t)sizeof report_bytes;
    return ok ? 0 : 1;
}
