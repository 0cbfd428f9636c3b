# zelk_add_resources(target file.rc [INCLUDE dir...]): compiles the resource script at build time
# into a C++ source that registers its resources with the platform when the program starts, and
# adds that source to the target. Headers the script includes (resource.h) are looked up beside
# it and in the INCLUDE folders; files it names (icons, bitmaps) likewise.
function(zelk_add_resources target rcfile)
    cmake_parse_arguments(ARG "" "" "INCLUDE;DEPENDS" ${ARGN})
    get_filename_component(rc ${rcfile} ABSOLUTE)
    get_filename_component(rcdir ${rc} DIRECTORY)
    get_filename_component(rcname ${rc} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rcname}_rc.cpp)
    set(incs)
    foreach(d ${ARG_INCLUDE})
        list(APPEND incs -I ${d})
    endforeach()
    # Everything beside the script may be read by it (headers, icons, bitmaps).
    file(GLOB deps CONFIGURE_DEPENDS ${rcdir}/*.h ${rcdir}/*.ico ${rcdir}/*.cur ${rcdir}/*.bmp ${rcdir}/*.bin)
    add_custom_command(
        OUTPUT ${out}
        COMMAND zelk_rc ${rc} ${out} ${incs}
        DEPENDS zelk_rc ${rc} ${deps} ${ARG_DEPENDS}
        COMMENT "Compiling resources ${rcname}.rc for ${target}")
    # Each script's source registers under the same names, so it is never joined with another.
    set_source_files_properties(${out} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    target_sources(${target} PRIVATE ${out})
endfunction()
