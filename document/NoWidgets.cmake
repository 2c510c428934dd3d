# Fails when a program needs the Qt widgets library: the document model is
# engine code and links QtCore and QtGui only. Run as
#   cmake -DPROGRAM=<file> -P NoWidgets.cmake
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf -d ${PROGRAM} failed")
endif()
if(dynamic MATCHES "libQt5Widgets")
  message(FATAL_ERROR "${PROGRAM} needs libQt5Widgets")
endif()
if(NOT dynamic MATCHES "libQt5Core")
  message(FATAL_ERROR "${PROGRAM} shows no Qt libraries: the check would prove nothing")
endif()
