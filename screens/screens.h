// The two screens the main loop alternates between. Both start and end on the closed curtain
// and hand back their results through the program-wide variables.
#pragma once

// Returns with program.quit_flag set, or with program.current_article set to an entry that
// has an article.
void run_menu();

// Shows program.current_article until the user leaves it.
void run_reader();
