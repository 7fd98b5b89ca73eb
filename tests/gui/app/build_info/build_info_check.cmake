# Checks cmake/VymBuildInfo.cmake: the time it writes, its fallbacks, and that it rewrites its file
# only when the version or the commit changes.
#
#   cmake -DSCRIPT=<VymBuildInfo.cmake> -DWORK=<empty folder> -P build_info_check.cmake

function(expect_contains file text)
  file(READ ${file} _content)
  string(FIND "${_content}" "${text}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "${file} lacks \"${text}\":\n${_content}")
  endif()
endfunction()

# Runs the script for a tree and version; epoch "" leaves SOURCE_DATE_EPOCH unset.
function(generate tree version epoch)
  if(epoch STREQUAL "")
    set(_env --unset=SOURCE_DATE_EPOCH)
  else()
    set(_env SOURCE_DATE_EPOCH=${epoch})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${_env}
                          ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DOUTPUT=${WORK}/build_info.cpp -DVERSION=${version}
                          -P ${SCRIPT}
                  RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "the script failed: ${_result}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/plain)
set(_out ${WORK}/build_info.cpp)

# Outside a repository and without SOURCE_DATE_EPOCH: the compiler's text for an unknown time.
generate(${WORK}/plain 1.2.3 "")
expect_contains(${_out} "\"??? ?? ????\"")
expect_contains(${_out} "\"??:??:??\"")
expect_contains(${_out} "\"1.2.3.0_nogit\"")

# Same version and commit: the file stays as it is, whatever else changed (a mark added to it survives).
file(APPEND ${_out} "// mark\n")
generate(${WORK}/plain 1.2.3 1699000000)
expect_contains(${_out} "// mark")
expect_contains(${_out} "\"??:??:??\"")

# A new version: SOURCE_DATE_EPOCH in the compiler's formats, a one-digit day padded with a space.
generate(${WORK}/plain 1.2.4 1699000000)
expect_contains(${_out} "\"Nov  3 2023\"")
expect_contains(${_out} "\"08:26:40\"")
expect_contains(${_out} "\"1.2.4\"")

# In a repository: the last commit's time and its commit as build tag.
find_package(Git QUIET)
if(GIT_EXECUTABLE)
  set(_repo ${WORK}/repo)
  file(MAKE_DIRECTORY ${_repo})
  file(WRITE ${_repo}/a.txt "a\n")
  set(_git ${CMAKE_COMMAND} -E env GIT_COMMITTER_DATE=@1700000000+0000 GIT_AUTHOR_DATE=@1700000000+0000
           ${GIT_EXECUTABLE} -C ${_repo} -c user.name=build -c user.email=build@localhost -c commit.gpgsign=false)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${_repo} init -q RESULT_VARIABLE _r1)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${_repo} add a.txt RESULT_VARIABLE _r2)
  execute_process(COMMAND ${_git} commit -q -m first RESULT_VARIABLE _r3)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${_repo} rev-parse HEAD OUTPUT_VARIABLE _commit
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT _r1 EQUAL 0 OR NOT _r2 EQUAL 0 OR NOT _r3 EQUAL 0)
    message(FATAL_ERROR "could not make a repository")
  endif()
  generate(${_repo} 1.2.4 "")
  string(SUBSTRING ${_commit} 0 8 _tag)
  expect_contains(${_out} "\"Nov 14 2023\"")
  expect_contains(${_out} "\"22:13:20\"")
  expect_contains(${_out} "\"1.2.4.1_${_tag}\"")
endif()
file(REMOVE_RECURSE ${WORK})
