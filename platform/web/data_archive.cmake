# Packs the data set for the page (cmake -P): the palette and every file of ep/,
# sorted, in one tar compressed with gzip (-n: no name, no time, the same bytes
# on every run), so that the page fetches it in one request of a seventh of its
# size and unpacks it into its file system. Run in the data directory; what else
# lies there (the logs of a game played in it) stays out.
#   -DOUTPUT=site/kestrom.data
file(GLOB_RECURSE files RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ep/*)
list(APPEND files game2.pal)
list(SORT files)
file(ARCHIVE_CREATE OUTPUT ${OUTPUT}.tar PATHS ${files} FORMAT gnutar MTIME "1970-01-01 00:00:00")
execute_process(COMMAND gzip -9 -n -c ${OUTPUT}.tar OUTPUT_FILE ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUTPUT}.tar)
