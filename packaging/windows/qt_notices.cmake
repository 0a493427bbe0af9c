# Gathers the notices of the third-party code inside the static Qt of
# mokulo.exe from Qt's own attribution files (qt_attribution.json in its
# source tree, and the licence files they name) into one text file.
#
# cmake -DQT_SOURCE=<qtbase source> -DQT_PREFIX=<installed static Qt>
#       -DQT_VERSION=<version> -DTARGET=<file> -P qt_notices.cmake
#
# Which of them are in this Qt is read from the features the Qt was
# configured with (its installed qt*-config.h headers): each attribution's
# rule below names the features that bring its code in. An attribution with
# no rule stops the build, so a newer Qt cannot slip one past unread.

cmake_minimum_required(VERSION 3.25)

foreach(input QT_SOURCE QT_PREFIX QT_VERSION TARGET)
    if(NOT ${input})
        message(FATAL_ERROR "qt_notices.cmake needs -D${input}=")
    endif()
endforeach()

# Each rule is a list of terms that must all hold: a feature, !feature (off),
# a|b (either on), "always" for code Qt Core and Qt Gui use whatever the
# configuration, or "never" for what is never in mokulo.exe.
set(rule_zlib "!system_zlib")
set(rule_doubleconversion "doubleconversion" "!system_doubleconversion")
set(rule_pcre2 "regularexpression" "!system_pcre2")
# The JIT compiler of PCRE2; it is built on x86-64 Windows.
set(rule_pcre2-sljit "regularexpression" "!system_pcre2")
set(rule_libpng "png" "!system_png")
set(rule_libjpeg "jpeg" "!system_jpeg")
# Qt's FreeType takes its BDF, PCF and gzip modules along.
foreach(part freetype freetype-zlib freetype-bdf freetype-pcf)
    set(rule_${part} "freetype" "!system_freetype")
endforeach()
set(rule_harfbuzz-ng "harfbuzz" "!system_harfbuzz")
set(rule_md4c "textmarkdownreader" "!system_textmarkdownreader")
set(rule_easing "easingcurve")
set(rule_tinycbor "cborstreamreader|cborstreamwriter")
# QCryptographicHash, QHash, the Unicode and locale tables of Qt Core, and
# the rasteriser, scaler and region code of Qt Gui.
foreach(part blake2 md4 md5 sha1 sha3_endian sha3_keccak rfc6234 siphash
        unicode-character-database unicode-cldr grayraster smooth-scaling-algorithm
        xserverhelper)
    set(rule_${part} "always")
endforeach()
# Qt Gui's PDF writer.
set(rule_aglfn "pdf")
set(rule_icc-sRGB-color-profile "pdf")
set(rule_opengl-headers "opengl")
set(rule_opengl-es2-headers "opengl")
set(rule_vulkan-xml-spec "vulkan")
set(rule_VulkanMemoryAllocator "vulkan")
# Build scripts, other platforms' code, and modules mokulo.exe does not
# link (Qt D-Bus, Qt Network and Qt Test are not even built for it).
foreach(part extra-cmake-modules kwin android-native-style android-gradle-wrapper forkfd
        pixman vera_font dejayvu xcb-xinput qeventdispatcher_cf cocoa-platform-plugin
        libdbus-1-headers psl libpsl valgrind cycle linuxperf)
    set(rule_${part} "never")
endforeach()

# The features of the installed Qt: QT_FEATURE_x is 1 when on, -1 when off.
file(GLOB_RECURSE config_headers "${QT_PREFIX}/include/*-config.h" "${QT_PREFIX}/include/*-config_p.h"
     "${QT_PREFIX}/include/qconfig.h" "${QT_PREFIX}/include/qconfig_p.h")
if(NOT config_headers)
    message(FATAL_ERROR "no qt*-config.h headers under ${QT_PREFIX}/include")
endif()
foreach(header ${config_headers})
    file(STRINGS "${header}" defines REGEX "^#define QT_FEATURE_[a-z0-9_]+ -?1$")
    foreach(define ${defines})
        string(REGEX REPLACE "^#define QT_FEATURE_([a-z0-9_]+) (-?1)$" "\\1;\\2" pair "${define}")
        list(GET pair 0 name)
        list(GET pair 1 value)
        set(feature_${name} ${value})
    endforeach()
endforeach()

function(feature_on name result)
    if(NOT DEFINED feature_${name})
        message(FATAL_ERROR "Qt in ${QT_PREFIX} has no feature '${name}'")
    endif()
    if(feature_${name} EQUAL 1)
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

function(rule_holds id result)
    if(NOT DEFINED rule_${id})
        message(FATAL_ERROR "no rule for Qt's attribution '${id}': "
                            "say in qt_notices.cmake which features bring it into mokulo.exe")
    endif()
    foreach(term ${rule_${id}})
        if(term STREQUAL "always")
            continue()
        elseif(term STREQUAL "never")
            set(${result} FALSE PARENT_SCOPE)
            return()
        elseif(term MATCHES "^!(.*)$")
            feature_on(${CMAKE_MATCH_1} enabled)
            if(enabled)
                set(${result} FALSE PARENT_SCOPE)
                return()
            endif()
        else()
            string(REPLACE "|" ";" alternatives "${term}")
            set(any FALSE)
            foreach(alternative ${alternatives})
                feature_on(${alternative} enabled)
                if(enabled)
                    set(any TRUE)
                endif()
            endforeach()
            if(NOT any)
                set(${result} FALSE PARENT_SCOPE)
                return()
            endif()
        endif()
    endforeach()
    set(${result} TRUE PARENT_SCOPE)
endfunction()

function(json_field json key result)
    string(JSON value ERROR_VARIABLE missing GET "${json}" ${key})
    if(missing)
        set(value "")
    endif()
    set(${result} "${value}" PARENT_SCOPE)
endfunction()

string(REPEAT "=" 78 rule_line)
set(notices "Third-party notices for the Qt inside mokulo.exe
${rule_line}

mokulo.exe contains Qt ${QT_VERSION} (qtbase: Qt Core, Qt Gui, Qt Widgets and
the Windows platform plugin), Copyright (C) The Qt Company Ltd. and other
contributors, linked statically and used under the GNU Lesser General Public
License version 3 (LGPL-3.txt, which builds on GPL-3.txt).

That Qt holds the third-party code below, each part with its copyright
notices and licence as Qt's source gives them.
")

file(GLOB_RECURSE attribution_files RELATIVE "${QT_SOURCE}" "${QT_SOURCE}/src/*/qt_attribution.json"
     "${QT_SOURCE}/cmake/*/qt_attribution.json")
list(SORT attribution_files)
set(included)
foreach(relative ${attribution_files})
    get_filename_component(folder "${QT_SOURCE}/${relative}" DIRECTORY)
    file(READ "${QT_SOURCE}/${relative}" json)
    string(JSON type TYPE "${json}")
    set(entries)
    if(type STREQUAL "ARRAY")
        string(JSON count LENGTH "${json}")
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            list(APPEND entries "${i}")
        endforeach()
    else()
        set(entries "object")
    endif()
    foreach(index ${entries})
        if(index STREQUAL "object")
            set(entry "${json}")
        else()
            string(JSON entry GET "${json}" ${index})
        endif()
        json_field("${entry}" Id id)
        rule_holds("${id}" holds)
        if(NOT holds)
            continue()
        endif()
        list(APPEND included "${id}")
        json_field("${entry}" Name name)
        json_field("${entry}" Version version)
        json_field("${entry}" Homepage homepage)
        json_field("${entry}" License license)
        json_field("${entry}" Copyright copyright)
        # One licence file as a string, several as an array.
        set(licence_files)
        string(JSON files_type ERROR_VARIABLE no_files TYPE "${entry}" LicenseFile)
        if(NOT no_files)
            json_field("${entry}" LicenseFile one)
            set(licence_files "${one}")
        endif()
        string(JSON files_type ERROR_VARIABLE no_files TYPE "${entry}" LicenseFiles)
        if(NOT no_files)
            string(JSON count LENGTH "${entry}" LicenseFiles)
            math(EXPR last "${count} - 1")
            foreach(i RANGE ${last})
                string(JSON one GET "${entry}" LicenseFiles ${i})
                list(APPEND licence_files "${one}")
            endforeach()
        endif()

        string(APPEND notices "\n\n${rule_line}\n${name}")
        if(version)
            string(APPEND notices " ${version}")
        endif()
        string(APPEND notices "\n${rule_line}\n")
        if(homepage)
            string(APPEND notices "${homepage}\n")
        endif()
        string(APPEND notices "License: ${license}\n\n${copyright}\n")
        foreach(licence_file ${licence_files})
            if(NOT EXISTS "${folder}/${licence_file}")
                message(FATAL_ERROR "${relative} names ${licence_file}, which is missing")
            endif()
            file(READ "${folder}/${licence_file}" text)
            string(APPEND notices "\n-- ${licence_file} --\n\n${text}")
        endforeach()
    endforeach()
endforeach()
if(NOT included)
    message(FATAL_ERROR "no qt_attribution.json under ${QT_SOURCE}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/windows_text.cmake)
write_windows_text("${TARGET}" "${notices}")
list(JOIN included ", " included)
message(STATUS "Qt's third-party notices: ${included}")
