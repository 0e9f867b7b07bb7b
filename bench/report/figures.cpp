int placeholder_14779;
