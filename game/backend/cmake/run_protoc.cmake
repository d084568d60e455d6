# Runs protoc for one .proto file and passes its messages on, except the notes about imports
# that the schema keeps on purpose (the protocol declares some imports it does not use).
execute_process(
  COMMAND ${PROTOC} -I ${PROTO_ROOT} --cpp_out=${OUT_DIR} --grpc_out=${OUT_DIR}
          --plugin=protoc-gen-grpc=${GRPC_PLUGIN} ${PROTO_FILE}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
string(REGEX REPLACE "[^\n]*warning: Import [^\n]* is unused\\.\n?" "" err "${err}")
if(NOT err STREQUAL "")
  message("${err}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "protoc failed on ${PROTO_FILE}")
endif()
