# QML modules of the subsystems.
#
#   quillora_qml_module(<library> URI <Quillora.Name> [DIRECTORY <dir>] [DEPENDENCIES <uri>...])
#
# Makes the static library <library> the backing target of the QML module <URI>: every .qml
# file in DIRECTORY (default: the library's folder) belongs to the module, is compiled ahead of
# time and lands in the resources at qrc:/Quillora/<Name>/<File>.qml. A file whose first lines
# say `pragma Singleton` is registered as a singleton. The C++ types of the library marked
# QML_ELEMENT / QML_UNCREATABLE are part of the module. Every module's QML is checked by qmllint
# in the tests (see tests/CMakeLists.txt).
set(QT_QML_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml)

function(quillora_qml_module target)
  cmake_parse_arguments(M "" "URI;DIRECTORY" "DEPENDENCIES" ${ARGN})
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(M_DIRECTORY)
    set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/${M_DIRECTORY})
  endif()
  file(GLOB _qml CONFIGURE_DEPENDS ${_dir}/*.qml)
  set(_files)
  foreach(_file ${_qml})
    file(STRINGS ${_file} _singleton REGEX "^pragma Singleton")
    if(_singleton)
      set_source_files_properties(${_file} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
    # The file sits at the root of the module's resource folder, whatever its source folder.
    get_filename_component(_name ${_file} NAME)
    set_source_files_properties(${_file} PROPERTIES QT_RESOURCE_ALIAS ${_name})
    file(RELATIVE_PATH _rel ${CMAKE_CURRENT_SOURCE_DIR} ${_file})
    list(APPEND _files ${_rel})
  endforeach()
  string(REPLACE "." "_" _class ${M_URI})
  qt_add_qml_module(${target}
    URI ${M_URI}
    VERSION 1.0
    RESOURCE_PREFIX /
    PLUGIN_TARGET ${target}plugin
    CLASS_NAME ${_class}Plugin
    QML_FILES ${_files}
    DEPENDENCIES QtQuick ${M_DEPENDENCIES})
  set_property(GLOBAL APPEND PROPERTY QUILLORA_QML_PLUGINS ${target}plugin)
  set_property(GLOBAL APPEND PROPERTY QUILLORA_QML_PLUGIN_CLASSES ${_class}Plugin)
  set_property(GLOBAL APPEND PROPERTY QUILLORA_QML_FILES ${_qml})
endfunction()
