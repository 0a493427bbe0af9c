# Writes a UTF-8 text file as code page 932 bytes with CR LF line ends, the
# form every text of the bar has, so the usage text opens right with the
# first default stamp on Windows too.
#
# cmake -DSOURCE=in.txt -DTARGET=out.txt -DICONV=/usr/bin/iconv -P to_cp932.cmake
file(READ "${SOURCE}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${TARGET}.crlf" "${text}")
execute_process(
    COMMAND "${ICONV}" -f UTF-8 -t CP932 "${TARGET}.crlf"
    OUTPUT_FILE "${TARGET}.tmp"
    ERROR_VARIABLE error
    RESULT_VARIABLE result)
file(REMOVE "${TARGET}.crlf")
if(NOT result EQUAL 0)
    file(REMOVE "${TARGET}.tmp")
    message(FATAL_ERROR "${SOURCE} does not convert to code page 932: ${error}")
endif()
file(RENAME "${TARGET}.tmp" "${TARGET}")
