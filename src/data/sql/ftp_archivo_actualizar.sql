SELECT * FROM ftp_actualizador
WHERE version_activa = 1  AND csistema = 6
