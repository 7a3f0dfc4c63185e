# A real FTP server (pyftpdlib on 127.0.0.1, ephemeral port) shared by every test run.
# scripts/ftp-fixture writes the port and the server's home into this folder; tests find
# it through SAUVNET_FTP_FIXTURE.
set(SAUVNET_FTP_FIXTURE_DIR ${CMAKE_BINARY_DIR}/ftp-fixture)
if(SAUVNET_TESTS)
  add_test(NAME ftp_fixture_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/ftp-fixture start ${SAUVNET_FTP_FIXTURE_DIR})
  add_test(NAME ftp_fixture_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/ftp-fixture stop ${SAUVNET_FTP_FIXTURE_DIR})
  set_tests_properties(ftp_fixture_start PROPERTIES FIXTURES_SETUP ftp)
  set_tests_properties(ftp_fixture_stop PROPERTIES FIXTURES_CLEANUP ftp)
endif()
