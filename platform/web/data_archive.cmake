# Packs the data set for the page (cmake -P): every file of the data directory,
# sorted, in one tar compressed with gzip (-n: no name, no time, the same bytes
# on every run), so that the page fetches it in one request of a seventh of its
# size and unpacks it into its file system. Run in the data directory.
#   -DOUTPUT=site/kestrom.data
file(GLOB_RECURSE files RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *)
list(SORT files)
file(ARCHIVE_CREATE OUTPUT ${OUTPUT}.tar PATHS ${files} FORMAT gnutar MTIME "1970-01-01 00:00:00")
execute_process(COMMAND gzip -9 -n -c ${OUTPUT}.tar OUTPUT_FILE ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUTPUT}.tar)
