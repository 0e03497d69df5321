# cmake -DNM=<nm> -DPREFIX=<prefix> -DOBJECTS=<object|object...> -DOUTPUT=<file.def> -P this
# Writes the module-definition file that exports every function the objects define whose name
# starts with the prefix, as a version script does on Linux.
string(REPLACE "|" ";" objects "${OBJECTS}")
execute_process(COMMAND ${NM} --defined-only --extern-only ${objects}
    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL " T ${PREFIX}[A-Za-z0-9_]*" functions "${symbols}")
list(TRANSFORM functions REPLACE "^ T " "    ")
list(SORT functions)
list(JOIN functions "\n" exports)
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "EXPORTS\n${exports}\n")
