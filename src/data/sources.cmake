# data (floor 2): the connection and its error handler (TSeguridad), statements and SQL literals,
# named queries (with data's own stored SQL in sql/<name>.sql), the I/O thread, the plain values the
# screens share (Sesion, AfiliadoActual), the deployment settings and the local configuration file,
# the event log. Widgets-free; includes only platform.
list(APPEND VELMORA_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DbTypes.h
  ${CMAKE_CURRENT_LIST_DIR}/Columnas.h
  ${CMAKE_CURRENT_LIST_DIR}/SqlText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DbConnection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IoThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NamedQuery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TSeguridad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeploymentSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventLog.cpp
)
file(GLOB data_sql CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/sql/*.sql)
list(APPEND VELMORA_SQL_FILES ${data_sql})
