# Lays out the page's two text files in DIST, so that the browser asks for
# as few files as it can before the game's first frame:
#   index.html: page/index.html with the stylesheet (page/kavrel-page.css)
#     written into it, in place of its link;
#   kavrel.js: the page's scripts (page/kavrel-play.js, page/kavrel-page.js)
#     and the WebAssembly half's glue (GLUE), in that order, in one file.
#   cmake -DPAGE=dir -DGLUE=file -DDIST=dir -P LayOutPage.cmake
file(READ ${PAGE}/index.html html)
file(READ ${PAGE}/kavrel-page.css css)
set(link "<link rel=\"stylesheet\" href=\"kavrel-page.css\">")
string(FIND "${html}" "${link}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE}/index.html: no ${link} to write the stylesheet in place of")
endif()
string(REPLACE "${link}" "<style>\n${css}</style>" html "${html}")
file(WRITE ${DIST}/index.html "${html}")
set(script "")
foreach(part ${PAGE}/kavrel-play.js ${PAGE}/kavrel-page.js ${GLUE})
  file(READ ${part} text)
  string(APPEND script "${text}\n")
endforeach()
file(WRITE ${DIST}/kavrel.js "${script}")
