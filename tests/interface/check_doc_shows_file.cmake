# Fails unless the page DOC shows the file FILE unchanged, as one C code block.
# Usage: cmake -DDOC=page.md -DFILE=host.c -P check_doc_shows_file.cmake
file(READ ${DOC} page)
file(READ ${FILE} source)
string(FIND "${page}" "```c\n${source}```" at)
if(at LESS 0)
  message(FATAL_ERROR "${DOC} does not show ${FILE} as it is")
endif()
