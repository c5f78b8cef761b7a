# Builds the list of words the game never shows unprompted (the word of the day, the log's
# sample) from naughty-words' English list, a JSON array of strings:
#   cmake -DJSON=en.json -DOUTPUT=unshown.txt -P unshown_words.cmake
# Keeps the single words of letters a-z, lower-cased, with their plurals in -s, -es and -ies, one a
# line, sorted. Phrases cannot be a word of the game and are left out.
file(READ ${JSON} text)
string(JSON count LENGTH "${text}")
set(words)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON entry GET "${text}" ${i})
  string(TOLOWER "${entry}" entry)
  if(entry MATCHES "^[a-z]+$")
    list(APPEND words ${entry} ${entry}s ${entry}es)
    if(entry MATCHES "[^aeiou]y$")
      string(REGEX REPLACE "y$" "ies" plural "${entry}")
      list(APPEND words ${plural})
    endif()
  endif()
endforeach()
if(NOT words)
  message(FATAL_ERROR "${JSON} holds no single word")
endif()
list(REMOVE_DUPLICATES words)
list(SORT words)
list(JOIN words "\n" lines)
file(WRITE ${OUTPUT}.tmp "${lines}\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
