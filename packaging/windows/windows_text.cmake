# A UTF-8 text as Notepad of any age shows it whole: CR LF line ends and a
# byte-order mark. Texts that only code page 932 could not hold (licences
# with accented names) take this form; the bar's own texts are in 932.
#
# As a script: cmake -DSOURCE=in.txt -DTARGET=out.txt -P windows_text.cmake
function(write_windows_text target text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    string(ASCII 239 187 191 bom)
    file(WRITE "${target}" "${bom}${text}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    file(READ "${SOURCE}" text)
    write_windows_text("${TARGET}" "${text}")
endif()
