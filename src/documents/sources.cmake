# documents (floor 4): the settlement documents and the self-update (pages), and the settlements on
# the FTP server and the update of the program file (core). Includes screen (pages only), data and
# platform.
list(APPEND VELMORA_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Actualizacion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Liquidaciones.cpp
)
list(APPEND VELMORA_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TActualizacion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfarmaInformes.cpp
)
file(GLOB documents_sql CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/sql/*.sql)
list(APPEND VELMORA_SQL_FILES ${documents_sql})
