// Writes the record of a class-data archive, beside it at build time: its
// size, modification time and checksum, which the launcher checks the
// archive against before the JVM maps it.
//
//   velloria_archive_record ARCHIVE RECORD

#include <cstdio>

#include "ClassDataArchive.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velloria_archive_record ARCHIVE RECORD\n");
        return 2;
    }
    if (!desktop::writeArchiveRecord(argv[1], argv[2])) {
        std::fprintf(stderr, "velloria_archive_record: cannot measure %s or write %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
