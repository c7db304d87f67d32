// The EDIT page of the control panel.
#pragma once

// Gives the page table the page's enter and leave actions (the page is built on its
// first entry).
void register_edit_page();
