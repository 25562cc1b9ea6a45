*(.text.startup.main)
