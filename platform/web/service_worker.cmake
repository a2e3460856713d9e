# Writes the site's service worker (cmake -P): the worker's template with the
# site's files and a version drawn from their contents, so that every new
# build is a new worker that replaces the old one.
#   -DSITE=dir -DTEMPLATE=kestrom-sw.js.in -DOUTPUT=dir/kestrom-sw.js -DFILES="a;b;c"
set(hashes "")
set(quoted "")
foreach(f IN LISTS FILES)
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes "${h}")
  if(quoted)
    string(APPEND quoted ", ")
  endif()
  string(APPEND quoted "'${f}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 KESTROM_SITE_VERSION)
set(KESTROM_SITE_FILES "${quoted}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
