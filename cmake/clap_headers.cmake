# The CLAP 1.1.6 headers from bookworm's source package of qtractor, which
# tools/debian-source.sh fetches and checks and tools/clap-headers.sh unpacks them from,
# into the build folder. Defines the target quill_clap_headers.
set(quill_clap_dir "${CMAKE_BINARY_DIR}/clap-1.1.6")
if(NOT EXISTS "${quill_clap_dir}/include/clap/clap.h")
    execute_process(COMMAND "${PROJECT_SOURCE_DIR}/tools/clap-headers.sh" "${quill_clap_dir}"
                    RESULT_VARIABLE quill_clap_result)
    if(NOT quill_clap_result EQUAL 0)
        message(FATAL_ERROR "The CLAP headers could not be fetched from Debian (tools/clap-headers.sh)")
    endif()
endif()
add_library(quill_clap_headers INTERFACE)
target_include_directories(quill_clap_headers SYSTEM INTERFACE "${quill_clap_dir}/include")
