"""World 2: its ten levels in play order."""

LEVELS = []
