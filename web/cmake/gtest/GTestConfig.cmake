# GoogleTest in the web build is compiled in the build tree (WebBuild.cmake); its targets exist
# before anything looks for the package.
set(GTest_FOUND TRUE)
