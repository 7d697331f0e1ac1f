# cmake -DCMARK_GFM=PATH -DSCRIPT=cmake/guide_forms.cmake -DWORK=DIR -DGROUP=NAME -P guide_forms_test.cmake
# The guide to playing in each of its forms, made by the build's own script from small
# guides: what each form makes of each kind of block and what it leaves out, the hints,
# the characters and markup a form cannot carry, the templates, and the front page's quote.
# Each group of cases is one test; a case that fails says what it got.
cmake_minimum_required(VERSION 3.25)
set_property(GLOBAL PROPERTY guide_case 0)

# Runs the script on GUIDE with the definitions that follow; sets `written` (what it wrote
# to OUT), `said` (its error, words joined by single spaces) and `failed`.
function(run_script guide)
  get_property(number GLOBAL PROPERTY guide_case)
  math(EXPR number "${number} + 1")
  set_property(GLOBAL PROPERTY guide_case ${number})
  set(path ${WORK}/${GROUP}-${number})
  file(WRITE ${path}.md "${guide}")
  file(REMOVE ${path}.out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DCMARK_GFM=${CMARK_GFM} -DGUIDE=${path}.md
                          -DOUT=${path}.out ${ARGN} -P ${SCRIPT}
                  ERROR_VARIABLE error OUTPUT_QUIET RESULT_VARIABLE status)
  set(out "")
  if(EXISTS ${path}.out)
    file(READ ${path}.out out)
  endif()
  string(REGEX REPLACE "[ \t\n]+" " " error "${error}")
  set(written "${out}" PARENT_SCOPE)
  set(said "${error}" PARENT_SCOPE)
  set(failed ${status} PARENT_SCOPE)
endfunction()

# Text with its line ends shown, for a message.
function(shown text out)
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(expect_form guide form expected)
  run_script("${guide}" -DFORM=${form})
  shown("${guide}" guide)
  shown("${written}" written)
  shown("${expected}" expected)
  if(failed)
    message(SEND_ERROR "${form} of ${guide} failed: ${said}")
  elseif(NOT written STREQUAL expected)
    message(SEND_ERROR "${form} of ${guide}\nwrote ${written}\nnot   ${expected}")
  endif()
endfunction()

# The script must refuse, saying WHAT (words joined by single spaces).
function(expect_refusal guide what)
  run_script("${guide}" ${ARGN})
  string(FIND "${said}" "${what}" at)
  if(NOT failed OR at EQUAL -1)
    shown("${guide}" guide)
    message(SEND_ERROR "${ARGN} of ${guide}\nsaid: ${said}\nnot: ${what}")
  endif()
endfunction()

if(GROUP STREQUAL "EachFormWritesEachKindOfBlock")
  # Inline markup, and the title only where a form has no heading of its own.
  set(guide "# T\n\nA *thread* is `n`.\n")
  expect_form("${guide}" man ".PP\nA \\f[I]thread\\f[] is \\f[C]n\\f[].\n")
  expect_form("${guide}" page "<h2>T</h2>\n<p>A <em>thread</em> is <code>n</code>.</p>\n")
  expect_form("${guide}" text "T\n=\n\nA thread is n.\n")
  # No line that roff would read as a request.
  expect_form("# T\n\nOne. Two and\n'Tis four.\n.5 more\n" man
              ".PP\nOne. Two and\n\\&'Tis four.\n\\&.5 more\n")
  # Characters each form spells its own way.
  expect_form("# T\n\n1° × 2 ÷ 3 − 1 “a” ½\n" man
              ".PP\n1\\(de \\(mu 2 \\(di 3 \\- 1 \\[lq]a\\[rq] \\(12\n")
  expect_form("# T\n\n<!-- short -->\nx < 4 & y > 2\n" metainfo "<p>x &lt; 4 &amp; y &gt; 2</p>\n")
  expect_form("# T\n\nx < 4 & y > 2\n" page "<h2>T</h2>\n<p>x &lt; 4 &amp; y &gt; 2</p>\n")
  expect_form("# T\n\nx < 4 & y > 2 × 1\n" text "T\n=\n\nx < 4 & y > 2 × 1\n")
  # Lists: an item's further lines join it, but in roff's own lines.
  set(guide "# T\n\n- a\n- b\n  c\n")
  expect_form("${guide}" man ".IP \\[bu] 2\na\n.IP \\[bu] 2\nb\nc\n")
  expect_form("${guide}" page "<h2>T</h2>\n<ul>\n<li>a</li>\n<li>b c</li>\n</ul>\n")
  expect_form("${guide}" text "T\n=\n\n  - a\n  - b c\n")
  set(guide "# T\n\n1. a\n2. b\n   c\n")
  expect_form("${guide}" man ".IP \"1.\" 4\na\n.IP \"2.\" 4\nb\nc\n")
  expect_form("${guide}" text "T\n=\n\n1.  a\n2.  b c\n")
  # Sections: headings, and the Controls section where each form wants it.
  set(guide "# T\n\n## Play\n\nA.\n\n### Deep\n\nC.\n\n## Controls\n\nB.\n")
  expect_form("${guide}" man ".SS\nPlay\n.PP\nA.\n.SS\nDeep\n.PP\nC.\n")
  expect_form("${guide}" man-controls ".PP\nB.\n")
  expect_form("${guide}" page
              "<h2>T</h2>\n<h3>Play</h3>\n<p>A.</p>\n<h4>Deep</h4>\n<p>C.</p>\n<h3>Controls</h3>\n<p>B.</p>\n")
  expect_form("${guide}" text
              "T\n=\n\nPlay\n----\n\nA.\n\nDeep\n~~~~\n\nC.\n\nControls\n--------\n\nB.\n")
  # A table: tagged paragraphs in roff, the header row left out; a list in AppStream;
  # columns in the text, the last filled beside the others.
  set(guide "# T\n\n## Controls\n\n<!-- short -->\n| Key | Effect |\n|---|:-:|\n| INSERT | turn 1° |\n| a \\| b | *quit* |\n")
  expect_form("${guide}" man-controls
              ".TP\n\\f[B]INSERT\\f[R]\nturn 1\\(de\n.TP\n\\f[B]a | b\\f[R]\n\\f[I]quit\\f[]\n")
  expect_form("${guide}" metainfo "<ul>\n<li>INSERT: turn 1°</li>\n<li>a | b: <em>quit</em></li>\n</ul>\n")
  expect_form("${guide}" text "T\n=\n\nControls\n--------\n\nKey     Effect\nINSERT  turn 1°\na | b   quit\n")
  string(CONCAT table "<h2>T</h2>\n<table>\n<thead>\n<tr>\n<th>Key</th>\n<th>Effect</th>\n</tr>\n"
         "</thead>\n<tbody>\n<tr>\n<td>INSERT</td>\n<td>turn</td>\n</tr>\n</tbody>\n</table>\n")
  expect_form("# T\n\n| Key | Effect |\n|---|---|\n| INSERT | turn |\n" page "${table}")
  string(REPEAT "ab " 39 words)
  string(REPEAT "ab " 23 first)
  string(REPEAT "ab " 14 second)
  expect_form("# T\n\n| Key | Effect |\n|---|---|\n| x | ${words}|\n" text
              "T\n=\n\nKey  Effect\nx    ${first}ab\n     ${second}ab\n")
  # Left out: pictures with their captions, notes, and blocks not marked short.
  set(guide "# T\n\n![A](a.png)\n\n*The\ncaption.*\n\n<!-- a note -->\nText.\n")
  expect_form("${guide}" text "T\n=\n\nText.\n")
  expect_form("${guide}" man ".PP\nText.\n")
  expect_form("${guide}" page "<h2>T</h2>\n<p>Text.</p>\n")
  expect_form("# T\n\nLong.\n\n<!-- short -->\nShort.\n" metainfo "<p>Short.</p>\n")
  # Text is filled to 78 columns, counted in characters, not bytes.
  foreach(word "ab" "üü")
    string(REPEAT "${word} " 40 words)
    string(REPEAT "${word} " 24 first)
    string(REPEAT "${word} " 14 second)
    expect_form("# T\n\n- ${words}\n" text "T\n=\n\n  - ${first}${word}\n    ${second}${word}\n")
  endforeach()
  # A heading's rule is as long as its characters.
  expect_form("# Ça va\n\n## Él\n\nA.\n" text "Ça va\n=====\n\nÉl\n--\n\nA.\n")

elseif(GROUP STREQUAL "HintsAreClosedOnThePageAndSectionsElsewhere")
  set(guide [=[# T

## Rules

A.

## Hint: where the *gaps* are

B.

### Deeper

- C

## Hint: the last

D.

## Controls

E.
]=])
  expect_form("${guide}" page [=[<h2>T</h2>
<h3>Rules</h3>
<p>A.</p>
<details>
<summary>Hint: where the <em>gaps</em> are</summary>
<p>B.</p>
<h4>Deeper</h4>
<ul>
<li>C</li>
</ul>
</details>
<details>
<summary>Hint: the last</summary>
<p>D.</p>
</details>
<h3>Controls</h3>
<p>E.</p>
]=])
  expect_form("${guide}" man [=[.SS
Rules
.PP
A.
.SS
Hint: where the \f[I]gaps\f[] are
.PP
B.
.SS
Deeper
.IP \[bu] 2
C
.SS
Hint: the last
.PP
D.
]=])
  expect_form("${guide}" text [=[T
=

Rules
-----

A.

Hint: where the gaps are
------------------------

B.

Deeper
~~~~~~

  - C

Hint: the last
--------------

D.

Controls
--------

E.
]=])
  # A hint before an ordinary section closes where that section starts.
  expect_form("# T\n\n## Hint: first\n\nA.\n\n## After\n\nB.\n" page
              "<h2>T</h2>\n<details>\n<summary>Hint: first</summary>\n<p>A.</p>\n</details>\n<h3>After</h3>\n<p>B.</p>\n")
  # Only a section's heading makes a hint.
  expect_form("# T\n\n### Hint: no\n\nA.\n" page "<h2>T</h2>\n<h4>Hint: no</h4>\n<p>A.</p>\n")

elseif(GROUP STREQUAL "WhatAFormCannotCarryIsRefusedWithItsLine")
  set(form -DFORM=text)
  expect_refusal("Text first.\n" "1: the guide starts with its title" ${form})
  expect_refusal("# T\n\n# Again\n" "3: the title comes first, and only once" ${form})
  expect_refusal("# T\n\n<div>raw</div>\n" "3: raw HTML" ${form})
  expect_refusal("# T\n\n<!-- never closed\n\nText.\n" "3: a note that never ends" ${form})
  expect_refusal("# T\n\n<!-- a note --> and text\n" "3: text after the end of a note" ${form})
  expect_refusal("# T\n\n<!-- short -->\n" "3: a short mark with no block after it" ${form})
  expect_refusal("# T\n\n<!-- short -->\n<!-- short -->\nA.\n" "3: a short mark with no block after it" ${form})
  expect_refusal("# T\n\n<!-- short -->\n## Heading\n" "3: only a paragraph, a list or a table can be short" ${form})
  expect_refusal("# T\n\nSee ![it](x.png) here.\n" "3: a picture inside a block" ${form})
  expect_refusal("# T\n\nA.\n\nA ✓ mark.\n" "5: '✓' has no name in roff here" -DFORM=man)
  expect_refusal("# T\n\n## Controls\n\n| Key | Effect |\n|---|---|\n| a@b | c |\n"
                 "5: a table's cell holds '@'" -DFORM=man-controls)
  expect_refusal("# T\n\n<!-- short -->\nA **bold** word.\n" "cannot carry <strong>" -DFORM=metainfo)
  expect_refusal("# T\n\n<!-- short -->\nSee [it](https://example.org/).\n" "cannot carry <a href" -DFORM=metainfo)
  expect_refusal("# T\n\nText.\n" "no form named 'pdf'" -DFORM=pdf)
  expect_refusal("# T\n\nText.\n" "the guide has nothing for the form 'metainfo'" -DFORM=metainfo)

elseif(GROUP STREQUAL "ATemplateGetsEachFormWhereItsMarkerStandsIndentedAlike")
  set(guide "# T\n\n<!-- short -->\nA press mirrors\na slice.\n\nLong text.\n\n## Controls\n\n<!-- short -->\n| Input | Effect |\n|---|---|\n| INSERT | turn |\n")
  set(template ${WORK}/${GROUP}.in)
  file(WRITE ${template} "<description>\n  <!-- guide: metainfo -->\n</description>\nthe guide: page is no marker\n")
  run_script("${guide}" -DTEMPLATE=${template})
  set(expected "<description>\n  <p>A press mirrors a slice.</p>\n  <ul>\n  <li>INSERT: turn</li>\n  </ul>\n</description>\nthe guide: page is no marker\n")
  if(failed OR NOT written STREQUAL expected)
    message(SEND_ERROR "the metainfo's template: ${said}\n${written}")
  endif()
  file(WRITE ${template} ".SH HOW\n.\\\" guide: man\n.SH CONTROLS\n.\\\" guide: man-controls\n")
  run_script("${guide}" -DTEMPLATE=${template})
  set(expected ".SH HOW\n.PP\nA press mirrors\na slice.\n.PP\nLong text.\n.SH CONTROLS\n.TP\n\\f[B]INSERT\\f[R]\nturn\n")
  if(failed OR NOT written STREQUAL expected)
    message(SEND_ERROR "the man page's template: ${said}\n${written}")
  endif()
  # Without cmark-gfm, the page keeps all but its markers.
  file(WRITE ${template} "<main>\n  <!-- guide: page -->\n</main>\n")
  run_script("${guide}" -DTEMPLATE=${template} -DCMARK_GFM=)
  if(failed OR NOT written STREQUAL "<main>\n</main>\n")
    message(SEND_ERROR "the page's template without cmark-gfm: ${said}\n${written}")
  endif()
  file(WRITE ${template} "<p>By hand.</p>\n")
  expect_refusal("${guide}" "no marker" -DTEMPLATE=${template})
  file(WRITE ${template} "a\n<!-- guide: pdf -->\n")
  expect_refusal("${guide}" "${GROUP}.in:2: no form named 'pdf'" -DTEMPLATE=${template})

elseif(GROUP STREQUAL "AFrontPageMustQuoteTheShortFormWordForWord")
  set(guide "# T\n\n<!-- short -->\nA press   mirrors\na slice.\n\nLong text.\n\n## Controls\n\n<!-- short -->\n| Input | Effect |\n|---|---|\n| INSERT | turn |\n")
  set(page ${WORK}/${GROUP}-page.md)
  # Wrapped and padded otherwise, the same words.
  file(WRITE ${page} "# Game\n\nA press mirrors a\n  slice.\n\n## Controls\n\n| Input  | Effect |\n|:-------|--------|\n| INSERT | turn   |\n")
  run_script("${guide}" -DQUOTED_IN=${page})
  if(failed)
    message(SEND_ERROR "a faithful quote was refused: ${said}")
  endif()
  foreach(changed
      "A press mirrors a cross.\n\n| Input | Effect |\n|---|---|\n| INSERT | turn |\n"
      "A press mirrors a slice.\n\n| Input | Effect |\n|---|---|\n| INSERT | spin |\n"
      "A press mirrors a slice.\n"
      "A press mirrors a slice. More.\n\n| Input | Effect |\n|---|---|\n| INSERT | turn |\n"
      "A press mirrors a slice.\n\n| Input | Effect |\n|---|---|\n| INSERT | turn |\n| DELETE | back |\n"
      "A press *mirrors* a slice.\n\n| Input | Effect |\n|---|---|\n| INSERT | turn |\n")
    file(WRITE ${page} "${changed}")
    expect_refusal("${guide}" "does not quote the guide's short block at line" -DQUOTED_IN=${page})
  endforeach()

else()
  message(FATAL_ERROR "no group of cases named '${GROUP}'")
endif()
