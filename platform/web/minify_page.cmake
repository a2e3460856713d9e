# Writes the page for the site (cmake -P) without what only its reader needs:
# the indentation, the lines that are comments (// and /* */) and the
# comments after two spaces at the end of a line. The source stays as it is;
# it builds its strings with + on each line, so that no string spans lines.
#   -DINPUT=kestrom.html "-DOUTPUTS=site/kestrom.html;site/index.html"
file(READ ${INPUT} page)
string(REGEX REPLACE "\n[ \t]+" "\n" page "${page}")
string(REGEX REPLACE "\n//[^\n]*" "" page "${page}")
string(REGEX REPLACE "\n/\\*[^\n]*\\*/" "" page "${page}")
string(REGEX REPLACE "([^ \n])  // [^\n]*" "\\1" page "${page}")
foreach(output IN LISTS OUTPUTS)
  file(WRITE ${output} "${page}")
endforeach()
