# One QtTest program from one source, run by ctest without a display.
# mokulo_add_qt_test(TARGET SOURCE LIBRARY TIMEOUT LABEL)
function(mokulo_add_qt_test target source library timeout label)
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${library} mokulo_test_support_qt Qt6::Test)
    # A static Qt links only its default platform plugin; the tests run offscreen.
    get_target_property(qt_core_type Qt6::Core TYPE)
    if(qt_core_type STREQUAL "STATIC_LIBRARY")
        qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
    endif()
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${timeout} LABELS ${label})
endfunction()
