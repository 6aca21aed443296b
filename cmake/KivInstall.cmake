# cmake --install puts every built plug-in where hosts look for it. Without a prefix (the
# default is the home folder) into the user's folders: ~/.vst, ~/.lv2, ~/.vst3, ~/.clap;
# with one (--prefix /usr/local) into <prefix>/lib/vst, lib/lv2, lib/vst3, lib/clap.
# Every file and folder an install makes is listed in <build>/kiv-installed.txt (or the
# file KIV_INSTALL_RECORD names at install time), which the uninstall target
# (scripts/uninstall) reads to remove exactly those files and the folders it made.
#
# Deliverables register themselves with kiv_install_plugin(<kind> <path>), kind being the
# folder name: vst, lv2, vst3 or clap; a path may be a file or a bundle folder.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}" CACHE PATH "Install prefix (the home folder: its .vst, .lv2, ...)" FORCE)
endif()

function(kiv_install_plugin kind path)
  set_property(GLOBAL APPEND PROPERTY KIV_INSTALL_ITEMS "${kind}|${path}")
endfunction()

# Called once every deliverable has registered.
function(kiv_install_rules)
  get_property(items GLOBAL PROPERTY KIV_INSTALL_ITEMS)
  set(record "${CMAKE_BINARY_DIR}/kiv-installed.txt")
  install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"\$ENV{HOME}\")
      set(kiv_folder_of_vst \"\$ENV{HOME}/.vst\")
      set(kiv_folder_of_lv2 \"\$ENV{HOME}/.lv2\")
      set(kiv_folder_of_vst3 \"\$ENV{HOME}/.vst3\")
      set(kiv_folder_of_clap \"\$ENV{HOME}/.clap\")
    else()
      foreach(kind vst lv2 vst3 clap)
        set(kiv_folder_of_\${kind} \"\${CMAKE_INSTALL_PREFIX}/lib/\${kind}\")
      endforeach()
    endif()
    set(kiv_record \"${record}\")
    if(DEFINED ENV{KIV_INSTALL_RECORD})
      set(kiv_record \"\$ENV{KIV_INSTALL_RECORD}\")
    endif()
    set(kiv_installed \"\")
    if(EXISTS \"\${kiv_record}\")
      file(STRINGS \"\${kiv_record}\" kiv_installed)
    endif()")
  foreach(item IN LISTS items)
    string(REPLACE "|" ";" parts "${item}")
    list(GET parts 0 kind)
    list(GET parts 1 path)
    get_filename_component(name "${path}" NAME)
    install(CODE "
      set(kiv_target \"\${kiv_folder_of_${kind}}\")
      # The folders this install makes are its own as well.
      set(kiv_folder \"\${kiv_target}\")
      while(NOT EXISTS \"\${kiv_folder}\")
        list(APPEND kiv_installed \"\${kiv_folder}/\")
        get_filename_component(kiv_folder \"\${kiv_folder}\" DIRECTORY)
      endwhile()
      if(IS_DIRECTORY \"${path}\")
        file(INSTALL DESTINATION \"\${kiv_target}\" TYPE DIRECTORY FILES \"${path}\")
        file(GLOB_RECURSE kiv_files RELATIVE \"${path}\" \"${path}/*\")
        foreach(kiv_file IN LISTS kiv_files)
          list(APPEND kiv_installed \"\${kiv_target}/${name}/\${kiv_file}\")
        endforeach()
        list(APPEND kiv_installed \"\${kiv_target}/${name}/\")
      else()
        file(INSTALL DESTINATION \"\${kiv_target}\" TYPE FILE FILES \"${path}\")
        list(APPEND kiv_installed \"\${kiv_target}/${name}\")
      endif()")
  endforeach()
  install(CODE "
    list(REMOVE_DUPLICATES kiv_installed)
    string(REPLACE \";\" \"\\n\" kiv_lines \"\${kiv_installed}\")
    file(WRITE \"\${kiv_record}\" \"\${kiv_lines}\\n\")")

  # Files first, then the bundle folders (listed with a closing slash) once they are empty.
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DRECORD=${record} -P ${CMAKE_SOURCE_DIR}/cmake/KivUninstall.cmake
    COMMENT "Removing the installed plug-ins")
endfunction()
