# Refuses an include that goes up a layer. Run as
#   cmake -DROOT=<tree> -P cmake/layers.cmake
# Each folder below names the folders its files may include from (its own is
# always allowed). Includes are written from the repository root
# ("devicelink/usbthread.h"), so the first path part names the layer.
set(allowed_platform  "")
set(allowed_protocol  "")
set(allowed_appfiles  "")
set(allowed_images    "")
set(allowed_quc       "")
set(allowed_sim       "platform;protocol")
set(allowed_devicelink "platform;protocol")
set(allowed_tuner     "platform;protocol;appfiles;images;quc;devicelink")
set(allowed_updater   "platform;protocol;appfiles;images;quc;devicelink")
set(allowed_chanset   "platform;protocol;appfiles;images;quc;devicelink")
set(layers platform protocol appfiles images quc sim devicelink tuner updater chanset)

if(NOT ROOT)
    message(FATAL_ERROR "layers.cmake: pass -DROOT=<source tree>")
endif()

set(violations "")
foreach(layer ${layers})
    if(NOT IS_DIRECTORY "${ROOT}/${layer}")
        continue()
    endif()
    file(GLOB_RECURSE sources RELATIVE "${ROOT}"
        "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp" "${ROOT}/${layer}/*.ui")
    set(permitted ${layer} ${allowed_${layer}})
    foreach(source ${sources})
        file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
        foreach(line ${lines})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" target "${line}")
            list(FIND layers "${target}" isLayer)
            list(FIND permitted "${target}" isPermitted)
            if(NOT isLayer EQUAL -1 AND isPermitted EQUAL -1)
                string(APPEND violations "\n  ${source}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "A layer includes a layer above it:${violations}")
endif()
