# Writes the class list of the host's class-data archive: the JDK's own list
# of start-up classes, the JDK classes the host uses beyond it, then every
# class compiled into CLASSES.
file(READ ${JDK_CLASS_LIST} jdk)
# Left out of the JDK's list: the callback queue's PriorityQueue and the
# simulated ad networks' SplittableRandom, with the classes they bring.
set(used
  java/util/AbstractQueue
  java/util/PriorityQueue
  java/util/random/RandomGenerator$StreamableGenerator
  java/util/random/RandomGenerator$SplittableGenerator
  java/util/SplittableRandom
  jdk/internal/util/random/RandomSupport$AbstractSpliteratorGenerator
  jdk/internal/util/random/RandomSupport$AbstractSplittableGenerator
  java/util/SplittableRandom$AbstractSplittableGeneratorProxy)
list(JOIN used "\n" used)
file(GLOB_RECURSE classes RELATIVE ${CLASSES} ${CLASSES}/*.class)
list(SORT classes)
set(host "")
foreach(class IN LISTS classes)
  string(REGEX REPLACE "\\.class$" "" name ${class})
  string(APPEND host "${name}\n")
endforeach()
file(WRITE ${OUT} "${jdk}${used}\n${host}")
