# Rewrites a form header made by uic so that every page of a QStackedWidget
# is a child of its stack from the moment it is created. Run as
#   cmake -DINPUT=<uic output> -DOUTPUT=<header> -P cmake/parentedpages.cmake
#
# uic builds each page without a parent and joins it to the stack only when
# the whole page is built. Under the window's style sheet, that join restyles
# every control of the page a second time, which was the larger part of the
# tuner's start-up. Built inside the stack, each control is styled once.
# The widget tree is the same: the stack's addWidget() finds the page
# already its child and only files it.
if(NOT INPUT OR NOT OUTPUT)
    message(FATAL_ERROR "parentedpages.cmake: pass -DINPUT=<uic output> -DOUTPUT=<header>")
endif()

file(READ "${INPUT}" code)
# (Matches leave out the ";" that ends a statement: it would split a list.)
string(REGEX MATCHALL "QStackedWidget \\*[A-Za-z_0-9]+" stacks "${code}")
set(rewritten 0)
foreach(declaration ${stacks})
    string(REGEX REPLACE "QStackedWidget \\*([A-Za-z_0-9]+)" "\\1" stack "${declaration}")
    string(REGEX MATCHALL "${stack}->addWidget\\([A-Za-z_0-9]+\\)" joins "${code}")
    foreach(join ${joins})
        string(REGEX REPLACE ".*->addWidget\\(([A-Za-z_0-9]+)\\)" "\\1" page "${join}")
        set(unparented "${page} = new QWidget();")
        string(FIND "${code}" "${unparented}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "parentedpages.cmake: no \"${unparented}\" in ${INPUT}; has uic changed?")
        endif()
        string(REPLACE "${unparented}" "${page} = new QWidget(${stack});" code "${code}")
        math(EXPR rewritten "${rewritten} + 1")
    endforeach()
endforeach()
# A form without stacked pages needs no rewrite; one whose pages were not
# found would silently start slowly again.
if(stacks AND rewritten EQUAL 0)
    message(FATAL_ERROR "parentedpages.cmake: stacked widgets but no pages found in ${INPUT}")
endif()

# Written only when it changed, so that the window is not rebuilt for nothing.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL code)
    file(WRITE "${OUTPUT}" "${code}")
endif()
