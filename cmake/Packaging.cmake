# The Debian package, built by CPack from the install rules (scripts/package). Its dependencies
# on the Qt runtime are found by dpkg-shlibdeps from the program itself. Included before the
# install rules, which name the maintainer in the changelog.

set(KQ_PACKAGE_MAINTAINER "Kestrine Quiz team <kestrine-quiz@example.org>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrine-quiz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Kestrine Quiz team")
set(CPACK_PACKAGE_CONTACT ${KQ_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "host trivia quizzes in a chat world")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrine Quiz is a desktop tool with which one quiz host runs trivia
quizzes in a chat world. It speaks every question, rule, countdown and
score into the public chat as the host, collects the answers that players
send the host privately, judges and scores them, keeps a leader board and
recovers a game after a crash. A quiz manager lists, shows, deletes and
creates the quiz files.

It hosts in an IRC channel or in a built-in practice world with simulated
players.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KQ_PACKAGE_MAINTAINER})
# Not "games": Debian keeps that section for programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the SQLite driver of the results store as a plugin, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
