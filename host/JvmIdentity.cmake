# Writes OUT with the size and modification time of the JVM library and the
# module image of the JDK at JAVA_HOME, leaving OUT untouched when they are
# the same as before: what depends on OUT is then not made again.
set(identity "")
foreach(file lib/server/libjvm.so lib/modules)
  file(SIZE "${JAVA_HOME}/${file}" size)
  file(TIMESTAMP "${JAVA_HOME}/${file}" time "%Y-%m-%dT%H:%M:%S" UTC)
  string(APPEND identity "${file} ${size} ${time}\n")
endforeach()
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL identity)
  file(WRITE "${OUT}" "${identity}")
endif()
