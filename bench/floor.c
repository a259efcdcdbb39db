/* The physical floor of a one-thread listing: walks a tree with openat/readdir, one
 * fstatat per entry, and writes one buffered line per entry with size, local date and time
 * and path. It sorts nothing and formats nothing more, so no lister can do the same work
 * faster on one thread.
 *
 *     floor DIR > out
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static char out[1 << 16];
static size_t used;

static void flush_out(void) {
    if (used && fwrite(out, 1, used, stdout) != used) exit(1);
    used = 0;
}

static void put(const char* s, size_t n) {
    if (used + n > sizeof out) flush_out();
    memcpy(out + used, s, n);
    used += n;
}

/* Local time with the offset cached per hour, as a careful lister would do it. */
static long cached_hour = -1;
static long cached_offset;

static void local_time(time_t t, struct tm* tm) {
    long hour = (long)(t / 3600);
    if (hour != cached_hour) {
        struct tm probe;
        localtime_r(&t, &probe);
        cached_offset = probe.tm_gmtoff;
        cached_hour = hour;
    }
    time_t local = t + cached_offset;
    gmtime_r(&local, tm);
}

static void walk(int parent, const char* name, char* path, size_t len) {
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    struct dirent* d;
    while ((d = readdir(dir)) != NULL) {
        if (d->d_name[0] == '.' && (d->d_name[1] == 0 || (d->d_name[1] == '.' && d->d_name[2] == 0))) continue;
        struct stat st;
        if (fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        size_t n = strlen(d->d_name);
        if (len + 1 + n + 1 >= 65536) continue;
        path[len] = '/';
        memcpy(path + len + 1, d->d_name, n + 1);
        struct tm tm;
        local_time(st.st_mtime, &tm);
        char line[128];
        int k = snprintf(line, sizeof line, "%lld %04d/%02d/%02d %02d:%02d ", (long long)st.st_size, tm.tm_year + 1900,
                         tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
        put(line, (size_t)k);
        put(path, len + 1 + n);
        put("\n", 1);
        if (S_ISDIR(st.st_mode)) walk(fd, d->d_name, path, len + 1 + n);
        path[len] = 0;
    }
    closedir(dir);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: floor DIR\n");
        return 2;
    }
    static char path[65536];
    size_t len = strlen(argv[1]);
    if (len >= sizeof path) return 2;
    memcpy(path, argv[1], len + 1);
    walk(AT_FDCWD, argv[1], path, len);
    flush_out();
    return 0;
}
