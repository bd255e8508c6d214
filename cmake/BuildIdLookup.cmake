# Shared by the scripts that write the build id into the build: tb_build_id(OUT_VAR SOURCE_DIR)
# gives $TB_BUILD_ID when set, else git describe ("-dirty" with local changes), "unknown" outside
# a checkout, in characters safe for a file name; tb_write_if_changed(FILE TEXT) rewrites FILE only
# when its text changes, so nothing recompiles for an unchanged id.
function(tb_build_id out source_dir)
    if(DEFINED ENV{TB_BUILD_ID} AND NOT "$ENV{TB_BUILD_ID}" STREQUAL "")
        set(id "$ENV{TB_BUILD_ID}")
    else()
        execute_process(COMMAND git -C "${source_dir}" describe --always --dirty --abbrev=12
            OUTPUT_VARIABLE id OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
        if(NOT status EQUAL 0 OR id STREQUAL "")
            set(id "unknown")
        endif()
    endif()
    string(REGEX REPLACE "[^A-Za-z0-9._+-]" "_" id "${id}")
    set(${out} "${id}" PARENT_SCOPE)
endfunction()

function(tb_write_if_changed file text)
    set(old "")
    if(EXISTS "${file}")
        file(READ "${file}" old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE "${file}" "${text}")
    endif()
endfunction()
