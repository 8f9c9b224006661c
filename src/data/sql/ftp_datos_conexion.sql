SELECT * FROM ftp_app
WHERE vigente = 1
