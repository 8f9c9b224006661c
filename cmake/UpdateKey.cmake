# The Ed25519 key that published program files must be signed with.
#
# VELMORA_UPDATE_PUBLIC_KEY names the public key (PEM) built into the program; the insurer keeps
# the matching private key and signs each release with scripts/sign-release. Left empty, the build
# makes a key pair of its own in update-key/ of the build folder, for the demo and the tests: that
# private key never leaves the build folder, and the tests sign with it (VELMORA_BUILD_UPDATE_KEY).
set(VELMORA_UPDATE_PUBLIC_KEY "" CACHE FILEPATH
    "Ed25519 public key (PEM) that published program files must be signed with; empty for the build's own key")
find_program(OPENSSL_COMMAND openssl REQUIRED)

set(key_dir ${CMAKE_BINARY_DIR}/update-key)
set(VELMORA_BUILD_UPDATE_KEY ${key_dir}/privada.pem)
set(build_public_key ${key_dir}/publica.pem)
if(NOT EXISTS ${VELMORA_BUILD_UPDATE_KEY})
  file(MAKE_DIRECTORY ${key_dir})
  file(CHMOD ${key_dir} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  execute_process(COMMAND ${OPENSSL_COMMAND} genpkey -algorithm ed25519 -out ${VELMORA_BUILD_UPDATE_KEY}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD ${VELMORA_BUILD_UPDATE_KEY} PERMISSIONS OWNER_READ OWNER_WRITE)
  file(REMOVE ${build_public_key})
endif()
if(NOT EXISTS ${build_public_key})
  execute_process(COMMAND ${OPENSSL_COMMAND} pkey -in ${VELMORA_BUILD_UPDATE_KEY} -pubout -out ${build_public_key}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()

if(VELMORA_UPDATE_PUBLIC_KEY)
  set(update_public_key ${VELMORA_UPDATE_PUBLIC_KEY})
  message(STATUS "Update files must be signed with ${update_public_key}; the update tests, which sign "
                 "with the build's own key, expect VELMORA_UPDATE_PUBLIC_KEY to be empty")
else()
  set(update_public_key ${build_public_key})
endif()
execute_process(COMMAND ${OPENSSL_COMMAND} pkey -pubin -in ${update_public_key} -noout -text
                OUTPUT_VARIABLE key_text RESULT_VARIABLE key_rc ERROR_QUIET)
if(NOT key_rc EQUAL 0 OR NOT key_text MATCHES "ED25519 Public-Key")
  message(FATAL_ERROR "${update_public_key} is not an Ed25519 public key in PEM form")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${update_public_key})
file(READ ${update_public_key} VELMORA_UPDATE_PUBLIC_KEY_PEM)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ClaveActualizacion.cpp.in
               ${CMAKE_BINARY_DIR}/generated/ClaveActualizacion.cpp @ONLY)
set(VELMORA_UPDATE_KEY_SOURCE ${CMAKE_BINARY_DIR}/generated/ClaveActualizacion.cpp)
