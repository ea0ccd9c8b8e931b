# nimbrel_add_test(<name> LABELS <label>... SOURCES <file>... LIBRARIES <target>...
#                  [ENVIRONMENT <VAR=value>...] [DISPLAY] [OWN_SESSION_BUS] [TIMEOUT <seconds>])
#
# One GoogleTest executable, discovered into CTest before each run. The shared test main
# (tests/support) creates the Qt application first. Tests run offscreen unless DISPLAY is
# given, in which case they need the X display that scripts/test provides (xvfb-run).
# OWN_SESSION_BUS runs each test on a D-Bus session bus of its own (tests/env/own-session-bus):
# for suites that put a media player on the bus, which every application other tests start
# beside them would otherwise follow. TIMEOUT raises the 300 s limit of each test for suites that draw a great deal. A limit only
# stops a test that hangs: it leaves room for a machine many times busier than a quiet one.
function(nimbrel_add_test name)
    cmake_parse_arguments(T "DISPLAY;OWN_SESSION_BUS" "TIMEOUT" "LABELS;SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBRARIES} nimbrel_test_support GTest::gtest
                                          GTest::gmock)
    nimbrel_warnings(${name})
    set(env "NIMBREL_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${T_ENVIRONMENT})
    if(T_DISPLAY)
        list(APPEND env "QT_QPA_PLATFORM=xcb")
        list(APPEND T_LABELS display)
    elseif(NOT T_ENVIRONMENT MATCHES "QT_QPA_PLATFORM=")
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    if(T_OWN_SESSION_BUS)
        # Read by gtest_discover_tests below: it runs the discovery and every test through it.
        set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
                     "${PROJECT_SOURCE_DIR}/tests/env/own-session-bus")
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        # Named after their executable, so the same suite built twice (offscreen and on a
        # display) gives two sets of tests instead of one overwriting the other.
        TEST_PREFIX "${name}."
        TEST_LIST ${name}_TESTS
        PROPERTIES TIMEOUT ${T_TIMEOUT})
    # gtest_discover_tests flattens list values in PROPERTIES (a second label or variable
    # would become a property name), so the list-valued properties are set by a script
    # CTest reads after the discovered tests.
    set(props "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
    file(WRITE "${props}"
        "if(${name}_TESTS)\n"
        "  set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
        "      LABELS [==[${T_LABELS}]==] ENVIRONMENT [==[${env}]==])\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${props}")
endfunction()

# Runs every test of the GoogleTest executable `name` alone (RUN_SERIAL): for suites that
# move the real pointer or own display-wide selections.
function(nimbrel_tests_run_serial name)
    set(serial "${CMAKE_CURRENT_BINARY_DIR}/${name}_serial.cmake")
    file(WRITE "${serial}"
        "if(${name}_TESTS)\n"
        "  set_tests_properties(\${${name}_TESTS} PROPERTIES RUN_SERIAL TRUE)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${serial}")
endfunction()
