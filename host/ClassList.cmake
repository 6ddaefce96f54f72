# Writes the class list of the host's class-data archive: the JDK's own list
# of start-up classes, then every class compiled into CLASSES.
file(READ ${JDK_CLASS_LIST} jdk)
file(GLOB_RECURSE classes RELATIVE ${CLASSES} ${CLASSES}/*.class)
list(SORT classes)
set(host "")
foreach(class IN LISTS classes)
  string(REGEX REPLACE "\\.class$" "" name ${class})
  string(APPEND host "${name}\n")
endforeach()
file(WRITE ${OUT} "${jdk}${host}")
